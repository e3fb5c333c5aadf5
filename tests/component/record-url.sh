#!/bin/sh
# The browser of the About dialog tests: Wine's browser setting names a copy
# of this script, which appends the address it is asked to open to the file
# opened-urls beside itself.
printf '%s\n' "$1" >>"$(dirname "$0")/opened-urls"
