# SPDX-License-Identifier: MIT
# Writes the seed corpora afresh into SEEDS with the seed writer WRITER: seeds that the code no
# longer writes must not stay behind and be replayed.
file(REMOVE_RECURSE ${SEEDS})
execute_process(COMMAND ${WRITER} ${SEEDS} COMMAND_ERROR_IS_FATAL ANY)
