#pragma once
#include "engine/reflect/FieldCodec.h"

#include <string>

namespace Engine {

// Text read from data that is never written out again (state dumps, traces, clones): keys
// and tokens. A field holding one writes "(hidden)", or "" when it is empty.
struct SecretText {
    std::string value;
};

template <>
struct FieldCodec<SecretText> {
    static Json Write(const SecretText& secret, CodecContext&) { return secret.value.empty() ? "" : "(hidden)"; }
    static bool Read(const Json& json, SecretText& secret, CodecContext& context) {
        if (!json.is_string()) return context.Fail("expected a string");
        secret.value = json.get<std::string>();
        return true;
    }
};

} // namespace Engine
