# What every end-to-end script sources: the general helpers and those of each program,
# kept in lib/ one file apiece.
set -euo pipefail
_e2e_lib="$(dirname "${BASH_SOURCE[0]}")/lib"
source "$_e2e_lib/general.sh"
source "$_e2e_lib/discora.sh"
source "$_e2e_lib/tintora.sh"
source "$_e2e_lib/tarvik.sh"
unset _e2e_lib
