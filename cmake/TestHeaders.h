// The common headers plus the test framework, precompiled once per test program.
#pragma once
#include "cmake/CommonHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
