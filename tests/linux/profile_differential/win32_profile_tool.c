/*
 * Runs the Windows private-profile functions on a batch of requests, for the
 * differential test of our own implementation (profile_text_tool.cpp takes
 * the same batch). Every field is hex-encoded bytes, "-" for an empty one.
 *
 *   win32_profile_tool.exe BATCH
 *
 * Batch lines, answers on stdout one line each:
 *   R FILE SECTION KEY DEFAULT  ->  the value read (2048-byte buffer), hex
 *   W FILE SECTION KEY VALUE    ->  "ok", or "refused"
 * FILE is a full Windows path.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *unhex(const char *text) {
    size_t n = strlen(text);
    char *out = calloc(n / 2 + 1, 1);
    if (out == NULL) exit(3);
    if (strcmp(text, "-") == 0) return out;
    for (size_t i = 0; i + 1 < n; i += 2) {
        unsigned byte;
        sscanf(text + i, "%2x", &byte);
        out[i / 2] = (char)byte;
    }
    return out;
}

static void put_hex(const char *bytes, size_t n) {
    if (n == 0) fputs("-", stdout);
    for (size_t i = 0; i < n; i++) printf("%02x", (unsigned char)bytes[i]);
    putchar('\n');
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: win32_profile_tool.exe BATCH\n");
        return 2;
    }
    FILE *batch = fopen(argv[1], "r");
    if (batch == NULL) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    static char line[65536], op[4], f[4096], s[16384], k[16384], v[32768];
    while (fgets(line, sizeof line, batch) != NULL) {
        if (sscanf(line, "%3s %4095s %16383s %16383s %32767s", op, f, s, k, v) != 5) continue;
        char *file = unhex(f), *section = unhex(s), *key = unhex(k), *value = unhex(v);
        if (op[0] == 'R') {
            char buffer[2048];
            DWORD got = GetPrivateProfileStringA(section, key, value, buffer, sizeof buffer, file);
            put_hex(buffer, got);
        } else {
            puts(WritePrivateProfileStringA(section, key, value, file) ? "ok" : "refused");
        }
        fflush(stdout);
        free(file);
        free(section);
        free(key);
        free(value);
    }
    fclose(batch);
    return 0;
}
