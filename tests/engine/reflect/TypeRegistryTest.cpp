/*
 * Checks that a component name can be registered once only: a repeat throws, whether it comes from
 * the same type or another one, and the first registration stays in force.
 */
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Engine;

namespace {

struct Lantern : Component {
    static constexpr std::string_view kTypeName = "Lantern";
    int brightness = 3;
    static void Reflect(TypeBuilder<Lantern>& type) { type.Field("brightness", &Lantern::brightness); }
};

// Another type that claims the same name.
struct OtherLantern : Component {
    static constexpr std::string_view kTypeName = "Lantern";
};

TEST(TypeRegistryTest, ANameRegisteredTwiceIsAnErrorAndTheFirstRegistrationStays) {
    TypeRegistry::Register<Lantern>();
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two lambdas would have different types and the braced list could not be deduced.
    for (auto registerAgain : {+[] { TypeRegistry::Register<Lantern>(); },
                               +[] { TypeRegistry::Register<OtherLantern>(); }}) {
        try {
            registerAgain();
            ADD_FAILURE() << "a second registration of \"Lantern\" was accepted";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"Lantern\" is registered twice"), std::string::npos)
                << error.what();
        }
    }
    const TypeInfo* type = TypeRegistry::Find("Lantern");
    ASSERT_NE(type, nullptr);
    // Only Lantern describes a brightness field, so finding it shows that OtherLantern did not
    // replace the entry.
    ASSERT_EQ(type->fields.size(), 1u);
    EXPECT_EQ(type->fields[0].name, "brightness");
}

} // namespace
