// Every string-table id the program names has a text in the program's own string table, so no
// box it shows reads "Unable to load error message.".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/resources/ResourceBundle.h"

TEST(MessageIds, EveryNamedIdHasAText) {
    win::InstallResourceBundle(nullptr);  // the built-in bundle
    std::ifstream in(QZ32_SOURCE_DIR "/foundation/VQMessageIds.h");
    ASSERT_TRUE(in.is_open());
    const std::string header((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string lead = "constexpr int ";
    int named = 0;
    for (std::size_t at = header.find(lead); at != std::string::npos; at = header.find(lead, at + 1)) {
        const std::size_t nameStart = at + lead.size();
        const std::size_t equals = header.find(" = ", nameStart);
        const std::size_t semicolon = header.find(';', nameStart);
        ASSERT_TRUE(equals != std::string::npos && semicolon != std::string::npos && equals < semicolon);
        const std::string name = header.substr(nameStart, equals - nameStart);
        const unsigned id = static_cast<unsigned>(std::stoul(header.substr(equals + 3, semicolon - equals - 3)));
        ++named;
        char text[16] = {};
        EXPECT_GT(win::LoadStringA(nullptr, id, text, sizeof text), 0) << name << " (" << id << ") has no text";
    }
    EXPECT_GT(named, 50) << "the header was read";
}
