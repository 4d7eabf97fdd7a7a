// C++ sample
#include <cstdio>
#define LIMIT 10

/* Print the squares below a limit. */
static int square(int x) { return x * x; }

int main(void)
{
    const char *label = "square";
    for (int i = 0; i < LIMIT; ++i)
        printf("%s %d = %d\n", label, i, square(i));
    return 'a' == 0x61 ? 0 : 1;
}
