# Sourced: Debian's Emscripten as the web build uses it. Its cache folder is read-only, so a
# copy under build/ is used; its optimiser needs Debian's node modules.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ ! -f "$web_root/build/em-cache/.copied" ]; then
  rm -rf "$web_root/build/em-cache"
  mkdir -p "$web_root/build"
  cp -r /usr/share/emscripten/cache "$web_root/build/em-cache"
  touch "$web_root/build/em-cache/.copied"
fi
export EM_CACHE="$web_root/build/em-cache"
export NODE_PATH=/usr/share/nodejs
