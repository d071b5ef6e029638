// Control of the POSIX layer: process.
#pragma once
