#!/usr/bin/env bash
# The signatures of what goes to Windows users: with a throwaway certificate authority and a
# code-signing certificate it issued (K306_SIGN_CERT, K306_SIGN_KEY), the signing step signs
# copies of both programs, of uninstall.exe and of the MSI, makensis builds an installer whose
# uninstaller (uninstall-core.exe) and itself are signed, and osslsigncode verifies each against
# that authority; the uninstaller is checked as a silent install (wine) writes it. A copy with
# one byte changed fails verification. Without a certificate the step signs nothing and says
# "unsigned".
#   win_signing.sh SIGN_CMAKE MAKENSIS INSTALLER_NSI WINDOW_EXE CAPACITY_EXE MSI UNINSTALL_EXE
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
sign=$1
makensis=$2
nsi=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== without a certificate"
cp "$1" "$work/unsigned.exe"
said=$(env -u K306_SIGN_CERT -u K306_SIGN_KEY cmake -DFILES="$work/unsigned.exe" -P "$sign")
grep -q "unsigned.exe: unsigned" <<<"$said" || fail "the step did not say unsigned: $said"
cmp -s "$1" "$work/unsigned.exe" || fail "the step changed a file it did not sign"

echo "== a throwaway authority and its code-signing certificate"
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=calcul K306 test authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
  -subj "/CN=Atelier Ohmique test signer" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
  >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signer.pem \
  -days 2 -extfile signer.ext 2>/dev/null
export K306_SIGN_CERT="$work/signer.pem" K306_SIGN_KEY="$work/signer.key"

echo "== signing"
cp "$1" calcul-k306.exe
cp "$2" k306-capacity.exe
cp "$3" calcul-k306.msi
cp "$4" uninstall.exe
cmake -DFILES="calcul-k306.exe;k306-capacity.exe;calcul-k306.msi;uninstall.exe" -P "$sign"
# The installer as the build makes it, written here: its uninstaller and itself signed.
"$makensis" -V2 -NOCD -INPUTCHARSET UTF8 "$nsi" -X"OutFile $work/calcul-k306-setup.exe"
# The uninstaller as an install writes it, in a folder of this test's own.
wine calcul-k306-setup.exe /S /CurrentUser "/D=$(winepath -w "$work/installed")"
cp installed/uninstall-core.exe uninstall-core.exe
wine installed/uninstall.exe /S || true
# The install registered itself for the current user: gone with the uninstall.

echo "== verifying against the authority"
verify() { osslsigncode verify -CAfile ca.pem -in "$1" >"$1.verify" 2>&1; }
for file in calcul-k306.exe k306-capacity.exe uninstall.exe calcul-k306.msi calcul-k306-setup.exe \
  uninstall-core.exe; do
  if verify "$file"; then
    echo "$file: signature verified"
  else
    fail "$file does not verify: $(tail -n 3 "$file.verify")"
  fi
done
# One byte changed in the middle of the program: its digest no longer matches.
cp calcul-k306.exe tampered.exe
size=$(stat -c %s tampered.exe)
offset=$((size / 2))
byte=$(od -An -tu1 -j "$offset" -N1 tampered.exe | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
  dd of=tampered.exe bs=1 seek="$offset" conv=notrunc status=none
if verify tampered.exe; then fail "a tampered program still verifies"; else echo "tampered.exe: rejected"; fi

[ $failures -eq 0 ] && echo "signing: all checks passed"
exit $((failures > 0))
