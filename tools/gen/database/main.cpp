// gen_database <path>: creates the main database at <path> unless a file is already there.
#include "store/DbSchema.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_database <path of TM4470.mdb>\n");
        return 2;
    }
    dm::ErrInfo err;
    if (!dm::createMainDatabase(QString::fromLocal8Bit(argv[1]), &err)) {
        std::fprintf(stderr, "gen_database: %s\n", qPrintable(err.description));
        return 1;
    }
    return 0;
}
