// Formats a number into a buffer of known size: a call that glibc's fortification turns into its
// checked form. The hardening check holds it against the program, whose own calls may all be
// ones that fortification cannot check.

#include <cstdio>

int main(int argc, char**)
{
    char count[16];
    std::snprintf(count, sizeof count, "%d", argc);
    std::puts(count);
}
