// point: write "ok" four times and exit, a known-good canary for toolchains and pipes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

using namespace std;

class Point {
private:
    double x;
    double y;

public:
    // Every int converts to double exactly, so nothing is refused or adjusted.
    Point(int X, int Y) : x(X), y(Y) {}

    // True always: no int is out of range. The coordinate changes every time.
    bool setX(int X)
    {
        x = X;
        return true;
    }

    bool setY(int Y)
    {
        y = Y;
        return true;
    }

    // "(x, y)" and a line feed on standard output. %.0f is exact for every int and
    // has no decimal point or grouping, so neither the C locale nor cout's changes it.
    void printMe()
    {
        char line[sizeof "(-2147483648, -2147483648)"];
        (void)snprintf(line, sizeof line, "(%.0f, %.0f)", x, y);
        cout << line << endl;
    }
};

int main()
{
    // The points take no part in the output: any values would do.
    Point A(0, 0);
    Point B(1, 1);
    for (int i = 0; i < 4; ++i) {
        cout << "ok" << endl;
        // Lost output must not pass for success: report the first failed write.
        if (!cout) {
            const int e = errno;
            // Should standard error fail too, the status still tells.
            (void)fprintf(stderr, "point: write error: %s\n", strerror(e));
            return 1;
        }
    }
    return 0;
}
