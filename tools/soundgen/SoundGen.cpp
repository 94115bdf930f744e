// Synthesises the program's transition sounds as 16-bit mono PCM .wav files: two whooshes
// (noise swept up and down through a resonant filter), a soft drum and a page turn; they go
// to OUTDIR/sounds, and OUTDIR/manifests/sounds.txt names them as WAVE resources.
//   qz32_soundgen OUTDIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/titlewriter/SoundWriter.h"
#include "tools/titlewriter/TitleWriter.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A fixed sequence of noise, the same on every build.
class Noise {
public:
    double Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<double>(m_State >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t m_State = 0x2545F491u;
};

// A two-pole band-pass filter whose centre can move.
class Resonator {
public:
    double Run(double in, double centreHz, double q) {
        const double w = 2 * kPi * centreHz / kRate;
        const double r = std::exp(-w / (2 * q));
        const double out = in * (1 - r) + 2 * r * std::cos(w) * m_Y1 - r * r * m_Y2;
        m_Y2 = m_Y1;
        m_Y1 = out;
        return out;
    }

private:
    double m_Y1 = 0, m_Y2 = 0;
};

std::vector<double> Whoosh(double seconds, double fromHz, double toHz) {
    Noise noise;
    Resonator filter;
    const int n = static_cast<int>(seconds * kRate);
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double centre = fromHz * std::pow(toHz / fromHz, t);
        const double envelope = std::sin(kPi * t) * std::sin(kPi * t);
        out[static_cast<std::size_t>(i)] = filter.Run(noise.Next(), centre, 3.0) * envelope * 3.0;
    }
    return out;
}

std::vector<double> Drum(double seconds) {
    Noise noise;
    const int n = static_cast<int>(seconds * kRate);
    std::vector<double> out(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pitch = 55 + 90 * std::exp(-t * 18);
        phase += 2 * kPi * pitch / kRate;
        const double body = std::sin(phase) * std::exp(-t * 7);
        const double skin = noise.Next() * std::exp(-t * 60) * 0.3;
        out[static_cast<std::size_t>(i)] = (body + skin) * 0.8;
    }
    return out;
}

std::vector<double> PageTurn(double seconds) {
    Noise noise;
    Resonator filter;
    const int n = static_cast<int>(seconds * kRate);
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Paper rustles in a few quick bursts that fade.
        const double bursts = 0.5 + 0.5 * std::sin(2 * kPi * 9 * t);
        const double envelope = std::pow(1 - t, 2) * std::min(1.0, t * 30);
        out[static_cast<std::size_t>(i)] = filter.Run(noise.Next(), 2500 + 1500 * t, 1.2) * bursts * envelope * 2.5;
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    return titlewriter::WriteBytes(path, titlewriter::WavBytes(samples, kRate));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz32_soundgen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir + "/sounds", ec);
    std::filesystem::create_directories(dir + "/manifests", ec);
    const std::pair<const char*, std::vector<double>> sounds[] = {
        {"nswhsh1s", Whoosh(0.6, 300, 3000)},
        {"nswhsh2s", Whoosh(0.6, 3000, 300)},
        {"nsbdrm1s", Drum(0.45)},
        {"nspgtn1s", PageTurn(0.35)},
    };
    std::string manifest = "# The transition sounds, synthesised by qz32_soundgen.\n";
    bool ok = true;
    for (const auto& [name, samples] : sounds) {
        ok = ok && WriteWav(dir + "/sounds/" + name + ".wav", samples);
        manifest += std::string("WAVE ") + name + " sounds/" + name + ".wav\n";
    }
    // The manifest last: it is what the build waits for.
    std::ofstream out(dir + "/manifests/sounds.txt", std::ios::binary | std::ios::trunc);
    out << manifest;
    ok = ok && static_cast<bool>(out);
    if (!ok) std::fprintf(stderr, "qz32_soundgen: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
