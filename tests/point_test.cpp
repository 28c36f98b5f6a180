// Point, through its public operations only; printMe is the one way to see inside.
#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <string>

// The program's own entry would clash with GoogleTest's.
#define main point_main
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the class lives only there
#undef main

namespace {

// Everything the program writes at descriptor level, cout and C stdio alike.
template <class F> std::string stdoutOf(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

TEST(Point, BuildingWritesNothing)
{
    testing::internal::CaptureStderr();
    const std::string out = stdoutOf([] { Point P(INT_MIN, INT_MAX); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct Coordinates {
    int x;
    int y;
    const char* printed;
};

void PrintTo(const Coordinates& c, std::ostream* os)
{
    *os << c.x << ", " << c.y;
}

class PrintMe : public testing::TestWithParam<Coordinates> {};

// The default stream precision would print 2147483647 as 2.14748e+09.
TEST_P(PrintMe, IsExactForEveryInt)
{
    const Coordinates c = GetParam();
    Point P(c.x, c.y);
    EXPECT_EQ(stdoutOf([&] { P.printMe(); }), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Point, PrintMe,
    testing::Values(Coordinates{0, 0, "(0, 0)\n"}, Coordinates{-1, 1, "(-1, 1)\n"},
                    Coordinates{INT_MIN, INT_MAX, "(-2147483648, 2147483647)\n"},
                    Coordinates{INT_MAX, INT_MIN, "(2147483647, -2147483648)\n"},
                    Coordinates{1000000, -999999, "(1000000, -999999)\n"}));

// A locale with digit grouping on cout must not reach the printed numbers.
TEST(Point, PrintMeIgnoresTheStreamLocale)
{
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale before = cout.imbue(std::locale(cout.getloc(), new Grouping));
    Point P(1234567, -7654321);
    const std::string out = stdoutOf([&] { P.printMe(); });
    cout.imbue(before);
    EXPECT_EQ(out, "(1234567, -7654321)\n");
}

TEST(Point, CopyKeepsBothCoordinatesAndIsIndependent)
{
    Point A(INT_MIN, 42);
    Point B = A;
    EXPECT_TRUE(A.setX(7));
    EXPECT_EQ(stdoutOf([&] { B.printMe(); }), "(-2147483648, 42)\n");
    Point C(0, 0);
    C = B;
    EXPECT_EQ(stdoutOf([&] { C.printMe(); }), "(-2147483648, 42)\n");
}

// Every int is accepted and stored exactly, so both setters always report true,
// and each changes only its own coordinate.
TEST(Point, SettersAcceptEveryIntAndChangeOneCoordinate)
{
    Point P(5, 6);
    EXPECT_TRUE(P.setX(INT_MAX));
    EXPECT_EQ(stdoutOf([&] { P.printMe(); }), "(2147483647, 6)\n");
    EXPECT_TRUE(P.setY(INT_MIN));
    EXPECT_EQ(stdoutOf([&] { P.printMe(); }), "(2147483647, -2147483648)\n");
    EXPECT_TRUE(P.setX(-1));
    EXPECT_TRUE(P.setY(0));
    EXPECT_EQ(stdoutOf([&] { P.printMe(); }), "(-1, 0)\n");
}

} // namespace
