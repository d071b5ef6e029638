#!/bin/sh
# Stands in for a product's uninstaller: says that it ran and with which arguments.
echo "demo-uninstaller: started with arguments: $*"
echo "demo-uninstaller: nothing is removed; this is a demonstration"
