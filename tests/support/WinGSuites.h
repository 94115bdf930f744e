// Suites that run every test twice, with the WinG switch on (as the engine runs) and off (the
// plain GDI calls). The base fixture reads the setting through a virtual WinGSwitch() in its
// SetUp; these templates answer it from the test's parameter.
//
//   class PortCopy : public qz32test::BothWinG<GraphicsTest> {};
//   TEST_P(PortCopy, ...) { ... }
//   QZ32_BOTH_WING(PortCopy);
//
//   class GifDamage : public qz32test::BothWinGWith<DamageCase, GifTest> {};
//   TEST_P(GifDamage, ...) { ... Case() ... }
//   QZ32_BOTH_WING_WITH(Broken, GifDamage, ::testing::Values(...), [](const DamageCase& c) { return c.name; });
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace qz32test {

inline std::string WinGName(std::int16_t on) { return on ? "WinG" : "Gdi"; }

template <class Base>
class BothWinG : public Base, public ::testing::WithParamInterface<std::int16_t> {
protected:
    std::int16_t WinGSwitch() const override { return GetParam(); }
};

template <class Case, class Base>
class BothWinGWith : public Base, public ::testing::WithParamInterface<std::tuple<Case, std::int16_t>> {
protected:
    using Param = std::tuple<Case, std::int16_t>;
    std::int16_t WinGSwitch() const override { return std::get<1>(this->GetParam()); }
    const Case& TheCase() const { return std::get<0>(this->GetParam()); }
};

}  // namespace qz32test

#define QZ32_BOTH_WING(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Switch, Suite, ::testing::Values(std::int16_t{1}, std::int16_t{0}), \
                             [](const ::testing::TestParamInfo<std::int16_t>& info) {            \
                                 return ::qz32test::WinGName(info.param);                        \
                             })

// `name` gives a case's name; the test names end in the WinG setting.
#define QZ32_BOTH_WING_WITH(Prefix, Suite, cases, name)                                                      \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Prefix, Suite, ::testing::Combine(cases, ::testing::Values(std::int16_t{1}, std::int16_t{0})),       \
        [](const ::testing::TestParamInfo<Suite::ParamType>& info) {                                         \
            return std::string(name(std::get<0>(info.param))) + "_" + ::qz32test::WinGName(std::get<1>(info.param)); \
        })
