// What the picture fuzz targets share: a headless layer and a pool of four DCs, made once,
// and a temporary file of this process holding the bytes a loader reads by name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/VQCDCPool.h"
#include "platform/host/headless/HeadlessHost.h"

inline void PictureFuzzSetup() {
    static bool done = false;
    if (done) return;
    done = true;
    win::HeadlessHost::Options options;
    options.closeAtEnd = false;
    if (!win::HasHost()) win::SetHost(std::make_unique<win::HeadlessHost>(options));
    VQCDCPool::Init(4);
}

// Writes `prefix` then `data` to the process's file for `ext`; empty when it cannot.
inline std::string PictureFuzzFile(const char* ext, const std::uint8_t* prefix, std::size_t prefixSize,
                                   const std::uint8_t* data, std::size_t size) {
    const std::string path = "/tmp/qz32-fuzz-" + std::to_string(::getpid()) + ext;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    if (prefixSize > 0) std::fwrite(prefix, 1, prefixSize, f);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
