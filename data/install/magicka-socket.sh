#!/bin/sh
# Magicka's socket mode: $1 the node number, $2 the caller's socket (raw telnet).
# Replace /path/to/door with the installation folder.
exec /path/to/door/velmorathane /path/to/door/DOOR.CFG /SOCKET=$2 /TELNET
