/* Opening a diagram by name, and saying why a file cannot be opened. */
#include "shell/plotvue.h"
#include "shell/open_file.h"
#include "document/diagram.h"
#include "dialogs/dialogs.h"
#include "render/view_state.h"
#include "shell/zoom.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define ARGUMENT_SIZE 256 /* longer than any name that fits fileName */

static void CannotOpenMessage(HWND hWnd, LPCSTR shownName, LPCSTR reason)
{
    char text[ARGUMENT_SIZE + 160];

    LoadString(hInstance, IDS_CANNOTOPEN, messageText, sizeof(messageText));
    snprintf(text, sizeof(text), messageText, shownName, reason);
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONHAND);
}

/* Why LoadDiagram could not open the file, in the system's words, from
   the errno it leaves: a directory, FIFO, device or socket is never read. */
static LPCSTR CannotOpenReason(int error, LPSTR buffer, int size)
{
    if (error == LOAD_NOT_REGULAR_FILE) {
        LoadString(hInstance, IDS_NOTREGULAR, buffer, size);
        return buffer;
    }
    return strerror(error);
}

/* The title "Plotvue - NAME": the file's own name, without its folder. */
static void ShowNameInTitle(HWND hWnd)
{
    char title[sizeof(fileName) + 16];
    LPCSTR name = strrchr(fileName, '/');

    lstrcpy(title, "Plotvue - ");
    lstrcat(title, name ? name + 1 : fileName);
    SetWindowText(hWnd, title);
}

/* A file that was read but does not look like a diagram is said so; what
   was read of it is shown all the same. */
static void CheckDiagramLook(HWND hWnd, LPCSTR shownName)
{
    char text[ARGUMENT_SIZE + 160];
    int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    BOOL looks;

    if (fd < 0)
        return;
    looks = LooksLikeDiagram(fd);
    close(fd);
    if (looks)
        return;
    LoadString(hInstance, IDS_NOTDIAGRAM, messageText, sizeof(messageText));
    snprintf(text, sizeof(text), messageText, shownName);
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONEXCLAMATION);
}

void OpenDiagram(HWND hWnd, LPCSTR shownName)
{
    char words[64];
    int16_t result;
    int error;

    ResetView(hWnd);
    result = LoadDiagram();
    error = errno;
    ZoomLoadedDiagram(hWnd);
    SetScrollPos(hWnd, SB_VERT, scrollY, TRUE);
    SetScrollPos(hWnd, SB_HORZ, scrollX, TRUE);
    InvalidateRect(hWnd, NULL, TRUE);
    if (result == 0 && error != 0) {
        CannotOpenMessage(hWnd, shownName, CannotOpenReason(error, words, sizeof(words)));
        return;
    }
    ShowNameInTitle(hWnd);
    CheckDiagramLook(hWnd, shownName);
}

void OpenPath(HWND hWnd, LPCSTR path, BOOL addExtension)
{
    char name[sizeof(fileName)];
    char folder[sizeof(fileName)];
    int length = lstrlen(path);
    LPSTR slash;

    /* The name with its extension must fit whole; it is never cut. */
    if (addExtension)
        length += lstrlen(defaultExtension);
    if (length >= (int)sizeof(name)) {
        CannotOpenMessage(hWnd, path, strerror(ENAMETOOLONG));
        return;
    }
    lstrcpy(name, path);
    if (addExtension)
        lstrcat(name, defaultExtension);

    slash = strrchr(name, '/');
    if (slash == NULL) {
        lstrcpy(fileName, name);
    } else {
        lstrcpy(folder, name);
        folder[slash - name + 1] = '\0';
        if (chdir(folder) == 0) {
            /* The dialog lists the new current directory next time. */
            lstrcpy(fileName, slash + 1);
            dirSpec[0] = '\0';
        } else {
            lstrcpy(fileName, name);
        }
    }
    OpenDiagram(hWnd, name);
}

/* A name from the command line gets the default extension when no file
   goes by the name as given and the file's own name, after its last '/',
   has no '.': "my.diagrams/route" is my.diagrams/route.gfl. */
static BOOL NeedsExtension(LPCSTR path)
{
    struct stat st;
    LPCSTR own = strrchr(path, '/');

    if (stat(path, &st) == 0)
        return FALSE;
    own = own != NULL ? own + 1 : path;
    return strchr(own, '.') == NULL;
}

void OpenCommandLine(HWND hWnd, LPCSTR lpCmdLine)
{
    char argument[ARGUMENT_SIZE];
    int length = 0;
    LPCSTR p = lpCmdLine;

    if (p == NULL)
        return;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '"') {
        for (p++; *p; p++) {
            if (*p == '"') {
                if (p[1] != '"')
                    break;
                p++;
            }
            if (length < ARGUMENT_SIZE - 1)
                argument[length++] = *p;
            else
                break;
        }
    } else {
        for (; *p && *p != ' ' && *p != '\t'; p++) {
            if (length < ARGUMENT_SIZE - 1)
                argument[length++] = *p;
            else
                break;
        }
    }
    /* Cut where the buffer ends: never inside a character. */
    if (length == ARGUMENT_SIZE - 1 && ((BYTE)*p & 0xC0) == 0x80)
        length = (int)(AnsiPrev(argument, argument + length) - argument);
    argument[length] = '\0';
    if (length > 0)
        OpenPath(hWnd, argument, NeedsExtension(argument));
}

void OpenDroppedFile(HWND hWnd, HDROP hDrop)
{
    char dropped[ARGUMENT_SIZE];
    WORD count;

    count = DragQueryFile(hDrop, 0xFFFF, NULL, 0);
    if (count > 0)
        DragQueryFile(hDrop, 0, dropped, sizeof(dropped));
    DragFinish(hDrop);
    /* A name cut to the buffer is still too long for fileName: refused. */
    if (count > 0)
        OpenPath(hWnd, dropped, FALSE);
}
