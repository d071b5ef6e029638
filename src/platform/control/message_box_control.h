// Control of the POSIX layer: message box.
#pragma once
