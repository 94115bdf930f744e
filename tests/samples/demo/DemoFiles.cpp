/*
 * Fills a test's folder from the built title by file extension, and cuts fixed parts of the client
 * area out of a whole-screen picture.
 */
#include "DemoFiles.h"

#include <string>

#include "support/GoldenPicture.h"

namespace demotest {

namespace fs = std::filesystem;

void CopyDemoTitle(const fs::path& to) {
    const fs::path demo = fs::path(QZ32_BINARY_DIR) / "samples" / "demo";
    for (auto it = fs::recursive_directory_iterator(demo); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "CMakeFiles") {
            // Without this the iterator would still descend into the folder, since `continue`
            // skips only its own entry.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        const std::string ext = it->path().extension().string();
        if (ext != ".dib" && ext != ".png" && ext != ".wav" && ext != ".ani") continue;
        // The path below `demo` is kept, so "anim/x.dib" lands in "anim" under `to`.
        const fs::path target = to / fs::relative(it->path(), demo);
        fs::create_directories(target.parent_path());
        // A file already in place is replaced; by default copy_file would throw.
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
    }
}

win::IndexedPicture StageOnScreen(const win::IndexedPicture& screen) {
    return qz32test::CropPicture(screen, kClientLeft, kClientTop, kClientLeft + kClientWidth, kClientTop + kStageBottom);
}

win::IndexedPicture ClientOnScreen(const win::IndexedPicture& screen) {
    return qz32test::CropPicture(screen, kClientLeft, kClientTop, kClientLeft + kClientWidth, kClientTop + kClientHeight);
}

win::IndexedPicture CounterOnScreen(const win::IndexedPicture& screen) {
    // The corners are (3, 22 + 140 = 162) and (637, 476), so it starts at the row where the
    // stage's crop ends.
    return qz32test::CropPicture(screen, kClientLeft, kClientTop + kCounterTop, kClientLeft + kClientWidth,
                                 kClientTop + kClientHeight);
}

}  // namespace demotest
