#!/usr/bin/env python3
"""The DLL reads no static thread-local data: python3 check_tls.py OBJDUMP DLL

Loaders before Vista set up no static TLS for a DLL that LoadLibrary loads: its TLS index stays 0
and the thread's TLS array has no block for it, so any read of static TLS would read another
module's data. On 32-bit Windows static TLS is reached in one way only: the thread's TLS array
(offset 0x2C of the thread block, through %fs) indexed by the module's TLS index, the variable that
the TLS directory names. The DLL has a TLS directory (the compiler runtime's, for its callbacks),
so this proves that nothing can use it for data:
  1. no word of the image that the loader relocates, other than the directory's own field, holds
     the address of the TLS index: no instruction loads it and no pointer leads to it (every
     absolute address in a relocatable image is relocated);
  2. no instruction reads the TLS array pointer at %fs:0x2c.
The compiler's own thread_local (and the runtime's) is emulated over TlsAlloc, which every
Windows version gives any DLL at any time."""
import struct
import subprocess
import sys

IMAGE_DIRECTORY_ENTRY_BASERELOC = 5
IMAGE_DIRECTORY_ENTRY_TLS = 9
IMAGE_REL_BASED_HIGHLOW = 3


class Image:
    def __init__(self, data):
        self.data = data
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe_offset : pe_offset + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (sections, optional_size) = struct.unpack_from("<2xH12xH", data, pe_offset + 4)
        optional = pe_offset + 24
        (magic,) = struct.unpack_from("<H", data, optional)
        if magic != 0x10B:
            raise ValueError("not a 32-bit image")
        (self.image_base,) = struct.unpack_from("<I", data, optional + 28)
        (directories,) = struct.unpack_from("<I", data, optional + 92)
        self.directories = [
            struct.unpack_from("<II", data, optional + 96 + 8 * i) for i in range(directories)
        ]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, table + 40 * i
            )
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(virtual_size, raw_size),
                                  raw_offset, raw_size))

    def offset(self, rva):
        for _, start, size, raw_offset, raw_size in self.sections:
            if start <= rva < start + size and rva - start < raw_size:
                return raw_offset + rva - start
        raise ValueError(f"RVA {rva:#x} is not in the file")

    def word(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def relocated_words(self):
        """The RVA of every 32-bit word that the loader relocates."""
        rva, size = self.directories[IMAGE_DIRECTORY_ENTRY_BASERELOC]
        end = rva + size
        while rva < end:
            page, block = struct.unpack_from("<II", self.data, self.offset(rva))
            if block < 8:
                break
            for entry in struct.unpack_from(f"<{(block - 8) // 2}H", self.data,
                                            self.offset(rva + 8)):
                if entry >> 12 == IMAGE_REL_BASED_HIGHLOW:
                    yield page + (entry & 0xFFF)
            rva += block


def main(objdump, dll):
    with open(dll, "rb") as file:
        image = Image(file.read())
    failures = []
    tls_rva, tls_size = image.directories[IMAGE_DIRECTORY_ENTRY_TLS]
    if tls_size == 0:
        print("check_tls: no TLS directory")
        return 0
    start, end, index_address, callbacks_address = struct.unpack_from(
        "<IIII", image.data, image.offset(tls_rva)
    )
    (zero_fill,) = struct.unpack_from("<I", image.data, image.offset(tls_rva) + 16)
    index_field = tls_rva + 8
    references = [
        rva for rva in image.relocated_words()
        if rva != index_field and image.word(rva) == index_address
    ]
    if references:
        failures.append("the TLS index is referred to at RVA "
                        + ", ".join(f"{rva:#x}" for rva in references))
    callbacks = []
    address = callbacks_address
    while address:
        callback = image.word(address - image.image_base)
        if callback == 0:
            break
        callbacks.append(callback)
        address += 4

    disassembly = subprocess.run([objdump, "-d", dll], check=True, capture_output=True,
                                 text=True).stdout
    if not disassembly.strip():
        failures.append("objdump gave no disassembly")
    array_reads = [line.strip() for line in disassembly.splitlines() if "%fs:0x2c" in line]
    if array_reads:
        failures.append("the TLS array is read:\n  " + "\n  ".join(array_reads))

    print(f"check_tls: template of {end - start + zero_fill} bytes, index at {index_address:#x},"
          f" {len(callbacks)} callbacks; checked {sum(1 for _ in image.relocated_words())}"
          " relocated words and the disassembly")
    for failure in failures:
        print(f"check_tls: FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_tls.py OBJDUMP DLL")
    sys.exit(main(sys.argv[1], sys.argv[2]))
