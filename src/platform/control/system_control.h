// Control of the POSIX layer: system.
#pragma once
