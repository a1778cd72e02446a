#pragma once

#include "engine/core/component.h"

// A component without fields or behaviour, kept for scenes that name it.
class TestCompression : public engine::Component {};
