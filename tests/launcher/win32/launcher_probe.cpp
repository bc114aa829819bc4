// Stands in for pelidor.exe in the launcher's tests: writes the number of its arguments to
// probe.txt in the folder it was started in, which shows both where and how it was started.
#include <fstream>

int main(int argc, char**) {
    std::ofstream("probe.txt", std::ios::binary) << argc - 1 << "\n";
    return 0;
}
