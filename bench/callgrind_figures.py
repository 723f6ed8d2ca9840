#!/usr/bin/env python3
"""Figures from a callgrind output file: instructions collected, heap
allocations (calls of malloc, calloc and realloc; where the process runs
on mimalloc, every call into it that allocates), calls from the component
library into the host's objects, and the instructions spent inside the
simulated device (to take out of the host's share).

usage: callgrind_figures.py CALLGRIND_OUT COMPONENT_OBJECT HOST_OBJECT
Prints one JSON object.
"""

import json
import re
import sys

ALLOCATORS = {"malloc", "calloc", "realloc"}
# mimalloc takes the place of malloc and of operator new alike (each new
# its own entry, not a call of malloc), and calls itself within: an
# allocation there is a call into it from outside that allocates.
MIMALLOC = "mimalloc"
MIMALLOC_ALLOCATORS = re.compile(r"^(malloc|calloc|realloc|reallocarray|strn?dup|posix_memalign|aligned_alloc|"
                                 r"memalign|valloc|pvalloc|operator new|mi_\w*(alloc|new|dup)\w*)\b")
# The simulated device's work: made once, then answering each request.
DEVICE_ENTRY = re.compile(r"SimulatedDevice::(Handle|SimulatedDevice)\(")


def main():
    path, component, host = sys.argv[1:4]
    names = {"ob": {}, "fn": {}}

    def name_of(kind, value):
        # "(12) name" defines a compressed name, "(12)" refers to one.
        match = re.match(r"\((\d+)\)\s*(.*)", value)
        if not match:
            return value
        number, text = match.groups()
        if text:
            names[kind][number] = text
        return names[kind].get(number, "")

    instructions = 0
    allocations = 0
    component_to_host = 0
    device_instructions = 0
    ob = called_ob = called_fn = None
    fn = ""
    pending_call = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if pending_call is not None:
                # The line after calls= holds the call's inclusive cost.
                fields = line.split()
                if len(fields) > 1 and DEVICE_ENTRY.search(pending_call) and not DEVICE_ENTRY.search(fn):
                    device_instructions += int(fields[1])
                pending_call = None
                continue
            if line.startswith("summary:") or line.startswith("totals:"):
                instructions = max(instructions, int(line.split()[1]))
            elif line.startswith("ob="):
                ob = name_of("ob", line[3:])
                called_ob = None
            elif line.startswith("cob="):
                called_ob = name_of("ob", line[4:])
            elif line.startswith("fn="):
                fn = name_of("fn", line[3:])
            elif line.startswith("cfn="):
                called_fn = name_of("fn", line[4:])
            elif line.startswith("calls="):
                count = int(line[6:].split()[0])
                target = called_ob if called_ob is not None else ob
                if target and MIMALLOC in target:
                    if not (ob and MIMALLOC in ob) and MIMALLOC_ALLOCATORS.match(called_fn or ""):
                        allocations += count
                elif called_fn in ALLOCATORS:
                    allocations += count
                if ob and target and ob.endswith(component) and target.endswith(host):
                    component_to_host += count
                pending_call = called_fn or ""
                called_ob = None
    print(json.dumps({
        "instructions": instructions,
        "deviceInstructions": device_instructions,
        "hostInstructions": instructions - device_instructions,
        "allocations": allocations,
        "componentToHostCalls": component_to_host,
    }))


if __name__ == "__main__":
    main()
