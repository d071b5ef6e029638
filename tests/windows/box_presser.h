/* Answers the message boxes that one thread shows, as a user would: a helper thread finds each box,
   records what it shows and presses the scripted button. */
#pragma once

#include <windows.h>

enum { kMaxBoxes = 4 };

typedef struct SBoxSeen {
    char m_title[256];
    char m_body[512];
    int m_hasYesNo;
    int m_hasOk;
    int m_defaultButton; /* the button id that Enter would press, 0 when none */
} SBoxSeen;

typedef struct SBoxPresser {
    DWORD m_ownerThread;
    int m_answers[kMaxBoxes];
    int m_answerCount;
    SBoxSeen m_seen[kMaxBoxes];
    volatile LONG m_seenCount;
    volatile LONG m_stop;
    HANDLE m_thread;
} SBoxPresser;

/* Presses answers[i] (IDYES, IDNO or IDOK) in the i-th box that the calling thread shows; boxes
   beyond the script get "No", or "OK" when they have no "No". */
void StartBoxPresser(SBoxPresser* presser, const int* answers, int answerCount);
/* Ends the helper thread; afterwards m_seen[0 .. m_seenCount) are the boxes shown. */
void StopBoxPresser(SBoxPresser* presser);
