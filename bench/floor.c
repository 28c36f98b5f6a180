/* The libc floor: the same four writes as point, with no C++ runtime. */
#include <unistd.h>

int main(void)
{
    for (int i = 0; i < 4; ++i)
        if (write(1, "ok\n", 3) != 3)
            return 1;
    return 0;
}
