#pragma once
#include <string_view>

// Declares a string constant whose value is its own name, so the two can never differ:
// CORVO_NAMED_CONST(LoginSuccess) is LoginSuccess = "LoginSuccess".
#define CORVO_NAMED_CONST(Name) static constexpr std::string_view Name = #Name
