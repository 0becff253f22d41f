/* calvorin-sort's floor: what any program that reads a population must do.
   It reads FILE (or standard input) whole, reads every value with strtod and
   writes one line, so that calvorin-sort's whole run on the same file can be
   set beside it; nothing is checked beyond what strtod refuses.
     calvorin-bench-startup-floor [FILE] */
#include <stdio.h>
#include <stdlib.h>

static int isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

/* The whole stream, ended by a NUL; null when it cannot be read. */
static char *readAll(FILE *in) {
    size_t size = 0;
    size_t capacity = 4096;
    char *text = malloc(capacity);
    while (text) {
        size += fread(text + size, 1, capacity - 1 - size, in);
        if (size < capacity - 1) break;
        capacity *= 2;
        char *grown = realloc(text, capacity);
        if (!grown) free(text);
        text = grown;
    }
    if (!text || ferror(in)) {
        free(text);
        return NULL;
    }
    text[size] = '\0';
    return text;
}

int main(int argc, char **argv) {
    FILE *in = argc > 1 ? fopen(argv[1], "rb") : stdin;
    char *text = in ? readAll(in) : NULL;
    if (!text) {
        perror(argc > 1 ? argv[1] : "standard input");
        return 1;
    }
    long values = 0;
    double sum = 0;
    for (char *p = text;;) {
        while (isSeparator(*p)) ++p;
        if (*p == '\0') break;
        char *next;
        sum += strtod(p, &next);
        if (next == p) {
            fprintf(stderr, "not a number at byte %ld\n", (long)(p - text));
            return 1;
        }
        ++values;
        p = next;
    }
    printf("values: %ld, sum: %.17g\n", values, sum);
    free(text);
    return 0;
}
