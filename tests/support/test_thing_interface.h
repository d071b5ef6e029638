// An operation interface of one slot beyond the identity interface, for tests of the object
// model and the class table that need a class of their own.
#pragma once

#include <qaxutils/qaxutils.h>

inline constexpr IID kTestThingId = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

namespace qaxutils {

struct ITestThing : IKelvoUnknown {
    virtual int KELVO_CALL Answer() = 0;

protected:
    ~ITestThing() = default;
};

} // namespace qaxutils
