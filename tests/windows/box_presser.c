#include "box_presser.h"

#include <string.h>

/* Dialog item of a message box's body text. */
enum { kBodyTextId = 0xFFFF };

static BOOL CALLBACK FindShownBox(HWND window, LPARAM found) {
    char className[16] = {0};
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(window)) {
        *(HWND*)found = window;
        return FALSE;
    }
    return TRUE;
}

static void RecordBox(HWND box, SBoxSeen* seen) {
    GetWindowTextA(box, seen->m_title, sizeof seen->m_title);
    GetDlgItemTextA(box, kBodyTextId, seen->m_body, sizeof seen->m_body);
    seen->m_hasYesNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO);
    seen->m_hasOk = GetDlgItem(box, IDOK) != NULL;
    static const int kButtons[] = {IDOK, IDYES, IDNO};
    seen->m_defaultButton = 0;
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) {
        HWND button = GetDlgItem(box, kButtons[i]);
        if (button && (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            seen->m_defaultButton = kButtons[i];
        }
    }
}

static void Press(HWND box, int answer) {
    HWND button = GetDlgItem(box, answer);
    if (!button) {
        button = GetDlgItem(box, IDNO);
    }
    if (!button) {
        button = GetDlgItem(box, IDOK);
    }
    SendMessageA(button, BM_CLICK, 0, 0);
}

static DWORD WINAPI PressBoxes(LPVOID argument) {
    SBoxPresser* presser = argument;
    HWND pressed = NULL;
    while (!presser->m_stop) {
        HWND box = NULL;
        EnumThreadWindows(presser->m_ownerThread, FindShownBox, (LPARAM)&box);
        if (box && box != pressed) {
            LONG index = presser->m_seenCount;
            SBoxSeen scratch;
            SBoxSeen* seen = index < kMaxBoxes ? &presser->m_seen[index] : &scratch;
            RecordBox(box, seen);
            Press(box, index < presser->m_answerCount ? presser->m_answers[index] : IDNO);
            InterlockedIncrement(&presser->m_seenCount);
            pressed = box;
        } else if (pressed && !IsWindow(pressed)) {
            pressed = NULL;
        }
        Sleep(2);
    }
    return 0;
}

void StartBoxPresser(SBoxPresser* presser, const int* answers, int answerCount) {
    memset(presser, 0, sizeof *presser);
    presser->m_ownerThread = GetCurrentThreadId();
    presser->m_answerCount = answerCount < kMaxBoxes ? answerCount : kMaxBoxes;
    memcpy(presser->m_answers, answers, sizeof(int) * (size_t)presser->m_answerCount);
    presser->m_thread = CreateThread(NULL, 0, PressBoxes, presser, 0, NULL);
}

void StopBoxPresser(SBoxPresser* presser) {
    InterlockedExchange(&presser->m_stop, 1);
    WaitForSingleObject(presser->m_thread, INFINITE);
    CloseHandle(presser->m_thread);
}
