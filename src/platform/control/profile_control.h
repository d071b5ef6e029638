// Control of the POSIX layer: profile.
#pragma once
