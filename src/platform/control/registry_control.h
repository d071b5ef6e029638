// Control of the POSIX layer: registry.
#pragma once
