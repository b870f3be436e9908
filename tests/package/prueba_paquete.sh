#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Debian package made from this build folder: lintian (no error or
# warning), its control fields and files, no maintainer script, then installed
# with dpkg into a throwaway root (its installed version must be the project's),
# its commands run from there on a stand-in company made by the installed
# saldexa-erpsim (the install must reach WALLET_VERSION), and removed again. As
# root it is also checked against this system with dpkg --dry-run.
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

lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 \
  || { grep -v '^running with root' "$tmp/lintian.log" >&2; falla "lintian"; }

[ "$(dpkg-deb -f "$deb" Package)" = saldexa ] || falla "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || falla "Version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || falla "Architecture"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || falla "Description"
depende=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 libqt6core6 libqt6gui6 libqt6widgets6 libqt6keychain1 firebird3.0-server-core qt6-translations-l10n; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depende" || falla "Depends lacks $d: $depende"
done

dpkg-deb -e "$deb" "$tmp/control"
for s in preinst postinst prerm postrm triggers; do
  [ ! -e "$tmp/control/$s" ] || falla "the package has a $s: $(cat "$tmp/control/$s")"
done

contenido=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/saldexa ./usr/bin/saldexa-admin ./usr/bin/saldexa-erpsim ./usr/lib/saldexa/plugins/libPerfilon.so \
         ./usr/share/applications/saldexa.desktop ./usr/share/icons/hicolor/scalable/apps/saldexa.svg \
         ./usr/share/man/man1/saldexa.1.gz ./usr/share/man/man1/saldexa-admin.1.gz \
         ./usr/share/man/man1/saldexa-erpsim.1.gz ./usr/share/man/es/man1/saldexa.1.gz \
         ./usr/share/man/es/man1/saldexa-admin.1.gz ./usr/share/man/es/man1/saldexa-erpsim.1.gz \
         ./usr/share/doc/saldexa/changelog.gz ./usr/share/doc/saldexa/copyright; do
  grep -qxF "$f" <<<"$contenido" || falla "missing from the package: $f"
done

if [ "$(id -u)" -eq 0 ]; then
  dpkg -i --dry-run "$deb" >"$tmp/dry-run.log" 2>&1 || { cat "$tmp/dry-run.log" >&2; falla "dpkg -i --dry-run"; }
fi

# A throwaway root with an empty dpkg database; its dependencies are this
# system's, so they are not checked there.
raiz=$tmp/raiz
mkdir -p "$raiz/var/lib/dpkg/info" "$raiz/var/lib/dpkg/updates" "$raiz/var/lib/dpkg/triggers"
: >"$raiz/var/lib/dpkg/status"
dpkg_raiz() { dpkg --root="$raiz" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkg_raiz -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; falla "dpkg -i into a throwaway root"; }
instalada=$(dpkg-query --root="$raiz" -W -f='${Status} ${Version}' saldexa)
[ "$instalada" = "install ok installed $version" ] || falla "installed: $instalada, not version $version"

# The maintainer and the homepage come from one place: the changelog's and the
# copyright file's copies agree with the control fields, and none is a placeholder.
doc=$raiz/usr/share/doc/saldexa
mantenedor=$(dpkg-deb -f "$deb" Maintainer)
sitio=$(dpkg-deb -f "$deb" Homepage)
for v in "$mantenedor" "$sitio"; do
  [ -n "$v" ] && ! grep -qiE 'example|telvoro' <<<"$v" || falla "placeholder maintainer or homepage: $v"
done
zgrep -qF -- " -- $mantenedor  " "$doc/changelog.gz" || falla "changelog trailer is not $mantenedor"
[ "$(zcat "$doc/changelog.gz" | sed -n 1p | sed -n 's/^saldexa (\([^)]*\)).*/\1/p')" = "$version" ] || falla "changelog version"
grep -qxF "Upstream-Contact: $mantenedor" "$doc/copyright" || falla "copyright Upstream-Contact"
grep -qxF "Source: $sitio" "$doc/copyright" || falla "copyright Source"
grep -qxF "License: Apache-2.0" "$doc/copyright" || falla "copyright License"

bin=$raiz/usr/bin
for m in man/man1/saldexa man/man1/saldexa-admin man/man1/saldexa-erpsim \
         man/es/man1/saldexa man/es/man1/saldexa-admin man/es/man1/saldexa-erpsim; do
  gzip -t "$raiz/usr/share/$m.1.gz" || falla "manual page $m.1.gz"
done
# Each page in one language: the English NAME line, the Spanish NOMBRE.
zgrep -qx '.SH NAME' "$raiz/usr/share/man/man1/saldexa-admin.1.gz" || falla "English saldexa-admin(1)"
zgrep -q 'instala y revisa' "$raiz/usr/share/man/man1/saldexa-admin.1.gz" && falla "Spanish text in the English page"
zgrep -qx '.SH NOMBRE' "$raiz/usr/share/man/es/man1/saldexa-admin.1.gz" || falla "Spanish saldexa-admin(1)"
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
cargada="\"$raiz/usr/lib/saldexa/plugins/libPerfilon.so\" loaded library"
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

dpkg_raiz -r saldexa >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; falla "dpkg -r"; }
quedan=$(find "$raiz" -path "$raiz/var" -prune -o -type f -print | head)
[ -z "$quedan" ] || falla "files left after removal: $quedan"
echo "bien"
