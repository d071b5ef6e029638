/* A DLL that does read static thread-local data, compiled with native TLS: the check that the
   module has none must find it here. */
_Thread_local int g_counter;

__declspec(dllexport) int CountOnThisThread(void) {
    return ++g_counter;
}
