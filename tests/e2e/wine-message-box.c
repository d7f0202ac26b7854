/*
 * Reads a message box of another program in the same wine session, for the
 * end-to-end tests (X tools cannot see the text inside a wine window).
 *
 *   wine-message-box.exe TITLE TIMEOUT_MS
 *
 * Waits up to TIMEOUT_MS for a visible standard dialog box (class #32770)
 * titled TITLE, then prints two lines on stdout, in UTF-8:
 *
 *   text=<the box's message text>
 *   ok=<X> <Y>            screen position of the centre of its OK button
 *
 * and exits 0. Exits 1 when no such box came, 2 on bad arguments, 3 when the
 * box has no message text or no OK button.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

/* MessageBox gives its text control this id */
#define MESSAGE_TEXT_ID 0xFFFF
#define POLL_MS 20

struct search {
    const wchar_t *title;
    HWND found;
};

static BOOL CALLBACK match_box(HWND window, LPARAM param) {
    struct search *search = (struct search *)param;
    wchar_t class_name[16];
    wchar_t title[256];
    if (!IsWindowVisible(window)) return TRUE;
    if (!GetClassNameW(window, class_name, 16) || wcscmp(class_name, L"#32770") != 0) return TRUE;
    GetWindowTextW(window, title, 256);
    if (wcscmp(title, search->title) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

static void print_utf8(const char *prefix, const wchar_t *text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char *utf8 = malloc(size > 0 ? size : 1);
    if (utf8 == NULL || size <= 0) {
        printf("%s\n", prefix);
    } else {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, size, NULL, NULL);
        printf("%s%s\n", prefix, utf8);
    }
    free(utf8);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: wine-message-box.exe TITLE TIMEOUT_MS\n");
        return 2;
    }
    wchar_t title[256];
    if (!MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title, 256)) {
        fprintf(stderr, "wine-message-box: bad title\n");
        return 2;
    }
    DWORD timeout = (DWORD)strtoul(argv[2], NULL, 10);

    struct search search = {title, NULL};
    DWORD start = GetTickCount();
    for (;;) {
        EnumWindows(match_box, (LPARAM)&search);
        if (search.found != NULL || GetTickCount() - start >= timeout) break;
        Sleep(POLL_MS);
    }
    if (search.found == NULL) {
        fprintf(stderr, "wine-message-box: no box titled %s within %lu ms\n", argv[1], timeout);
        return 1;
    }

    HWND text_control = GetDlgItem(search.found, MESSAGE_TEXT_ID);
    HWND ok = GetDlgItem(search.found, IDOK);
    RECT ok_rect;
    if (text_control == NULL || ok == NULL || !GetWindowRect(ok, &ok_rect)) {
        fprintf(stderr, "wine-message-box: the box has no message text or no OK button\n");
        return 3;
    }
    int length = GetWindowTextLengthW(text_control);
    wchar_t *text = calloc((size_t)length + 1, sizeof *text);
    if (text == NULL) return 3;
    GetWindowTextW(text_control, text, length + 1);
    print_utf8("text=", text);
    printf("ok=%ld %ld\n", (ok_rect.left + ok_rect.right) / 2, (ok_rect.top + ok_rect.bottom) / 2);
    free(text);
    return 0;
}
