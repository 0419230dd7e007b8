# Shared by scripts/play and scripts/test; source it, do not run it.
# Needs bash.

SKYRAMP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The package names of scripts/packages.txt, one per line.
skyramp_packages() {
  sed -e 's/#.*//' "$SKYRAMP_ROOT/scripts/packages.txt" | tr -s ' \t' '\n\n' | sed -e '/^$/d'
}

# Installs the packages that are not installed yet. Asks apt only when
# something is missing, so a second run is quick and needs no network.
skyramp_install_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "dpkg-query not found: these scripts expect Debian 12 (or install the packages of scripts/packages.txt by hand)." >&2
    return 1
  fi
  local missing=() pkg
  while IFS= read -r pkg; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$pkg")
    fi
  done < <(skyramp_packages)
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}. Run this script as root, or install sudo." >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "Installing missing packages: ${missing[*]}" >&2
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# skyramp_configure BUILD_DIR [CMAKE ARGS...]
skyramp_configure() {
  local dir=$1
  shift
  cmake -S "$SKYRAMP_ROOT" -B "$dir" -G Ninja "$@"
}

skyramp_jobs() {
  nproc 2>/dev/null || echo 2
}
