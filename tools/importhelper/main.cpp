// qx_import_helper: the importer's helper process as a program of its own.
// The programs that import model files start it (import/ImportSandbox.cpp)
// with one end of a socket, whose number is its only argument, and it serves
// their import requests on it until they close it.
//
// A helper begun as a copy of the program (fork without exec) inherits every
// lock another thread of the program held at that moment; a new helper is
// needed after a refused file, when the program runs its window, its drawing
// and the driver's threads, and such a copy could wait forever on a lock no
// thread of its own will release. A program started anew holds none.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "import/worker/ImportWorker.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long fd = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || *end != '\0' || fd < 0 || fd > INT_MAX) {
        std::fprintf(stderr, "qx_import_helper: started by the programs that import model files, "
                             "with the number of its socket\n");
        return 2;
    }
    Qx::Import::ServeImports(int(fd));
}
