// Program entry. The windows are not built yet: the program says so and ends.
#include <cstdio>

int main()
{
    std::puts("talvo Explorer: the backup formats are built; the explorer window is not yet.");
    return 0;
}
