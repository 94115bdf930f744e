// Generates the demo title into a folder: the title data file and its INI file.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/titlewriter/TitleWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    titlewriter::TitleWriter title;
    title.version.product = "QZ";
    title.version.version = "10";
    title.version.country = "GB";
    title.version.line1 = "Orvanta demo title";
    title.version.line2 = "Generated sample data";
    title.Str("Orvanta");

    if (!title.WriteFile(dir + "/qz32.png")) {
        std::fprintf(stderr, "cannot write %s/qz32.png\n", dir.c_str());
        return 1;
    }
    std::ofstream ini(dir + "/qz32.ini", std::ios::trunc);
    ini << "[Directory]\r\nNetWork=1\r\nData=" << dir << "\r\n";
    if (!ini) {
        std::fprintf(stderr, "cannot write %s/qz32.ini\n", dir.c_str());
        return 1;
    }
    return 0;
}
