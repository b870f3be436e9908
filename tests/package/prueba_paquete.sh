#!/usr/bin/env bash
# The Debian package made from this build folder: its control fields and files,
# then its commands run from the package unpacked into a temp folder, on a
# stand-in company made by the unpacked saldexa-erpsim.
#   prueba_paquete.sh BUILD_DIR VERSION WALLET_VERSION
set -euo pipefail
construccion=$1
version=$2
version_monedero=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falla() { echo "FALLA: $*" >&2; exit 1; }

# Packaging reuses what the build left; nothing is rebuilt when it is current.
if ! (cd "$construccion" && cpack -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  falla "cpack -G DEB"
fi
deb=$(ls "$tmp"/cpack/*.deb)
echo "paquete: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = saldexa ] || falla "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || falla "Version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || falla "Architecture"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || falla "Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || falla "Description"
depende=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 libqt6core6 libqt6gui6 libqt6widgets6 firebird3.0-server-core qt6-translations-l10n; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depende" || falla "Depends lacks $d: $depende"
done

contenido=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/saldexa ./usr/bin/saldexa-admin ./usr/bin/saldexa-erpsim ./usr/lib/saldexa/libPerfilon.so \
         ./usr/share/applications/saldexa.desktop ./usr/share/icons/hicolor/scalable/apps/saldexa.svg \
         ./usr/share/man/man1/saldexa.1.gz ./usr/share/man/man1/saldexa-admin.1.gz \
         ./usr/share/man/man1/saldexa-erpsim.1.gz; do
  grep -qxF "$f" <<<"$contenido" || falla "missing from the package: $f"
done

raiz=$tmp/raiz
dpkg-deb -x "$deb" "$raiz"
bin=$raiz/usr/bin
for m in saldexa saldexa-admin saldexa-erpsim; do
  gzip -t "$raiz/usr/share/man/man1/$m.1.gz" || falla "manual page $m.1.gz"
done
grep -qx 'Exec=saldexa' "$raiz/usr/share/applications/saldexa.desktop" || falla "desktop entry Exec"
grep -qx 'Icon=saldexa' "$raiz/usr/share/applications/saldexa.desktop" || falla "desktop entry Icon"

export XDG_DATA_HOME=$tmp/xdg-datos XDG_CONFIG_HOME=$tmp/xdg-config
unset SALDEXA_HOME

ayuda=$("$bin/saldexa-admin" --help) || falla "saldexa-admin --help ended with $?"
grep -q 'saldexa-admin install ' <<<"$ayuda" || falla "saldexa-admin --help: $ayuda"
[ "$("$bin/saldexa" --version)" = "saldexa $version" ] || falla "saldexa --version"

datos=$tmp/datos
"$bin/saldexa-erpsim" create --folder "$datos" --company DEMO --articles 20 --customers 5 >"$tmp/erpsim.log" 2>&1 \
  || { cat "$tmp/erpsim.log" >&2; falla "saldexa-erpsim create"; }
if ! "$bin/saldexa-admin" install --folder "$datos" --company DEMO >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  falla "saldexa-admin install"
fi
cat "$tmp/install.log"
instalada=$("$bin/saldexa-admin" version --folder "$datos" --company DEMO) || falla "saldexa-admin version"
echo "version instalada: $instalada"
[ "$instalada" = "$version_monedero" ] || falla "saldexa-admin version printed '$instalada', not $version_monedero"

# The back office from the unpacked tree: the Perfilon plugin found in the
# package's library folder, the program folder per user, SIGTERM ends it.
QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 "$bin/saldexa" >"$tmp/saldexa.log" 2>&1 &
pid=$!
cargada="\"$raiz/usr/lib/saldexa/libPerfilon.so\" loaded library"
for _ in $(seq 1 300); do
  grep -qF "$cargada" "$tmp/saldexa.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -TERM "$pid" 2>/dev/null || true
codigo=0
wait "$pid" || codigo=$?
grep -qF "$cargada" "$tmp/saldexa.log" || { tail -20 "$tmp/saldexa.log" >&2; falla "saldexa did not load the Perfilon plugin of the package"; }
[ "$codigo" = 143 ] || falla "saldexa after SIGTERM ended with $codigo, not 143"
[ -f "$XDG_DATA_HOME/Saldexa/Conexiones/Conexiones.txt" ] || falla "no catalogue in the per-user program folder"
[ ! -e "$raiz/usr/bin/Conexiones" ] || falla "the catalogue went into the installation folder"
echo "bien"
