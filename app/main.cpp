// Program entry. The windows are not built yet: the program says so and ends.
#include <cstdio>

int main()
{
    std::puts("talvo Explorer: the explorer window is not built yet.");
    return 0;
}
