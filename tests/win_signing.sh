#!/usr/bin/env bash
# The signatures of what goes to Windows users, against a throwaway certificate authority:
# - without a certificate the signing step signs nothing and says "unsigned";
# - with a code-signing certificate and its key as PEM files (K306_SIGN_CERT, K306_SIGN_KEY) and a
#   local RFC 3161 timestamp authority (K306_SIGN_TIMESTAMP_URL: `openssl ts` behind a small HTTP
#   server on 127.0.0.1), the step signs and timestamps copies of both programs, uninstall.exe and
#   the MSI; makensis builds an installer whose uninstaller (uninstall-core.exe) and itself are
#   signed; each verifies against the authority, its timestamp too, and still verifies on a day
#   after the certificate has expired;
# - a table of ways to reach the key: a PEM key with its password in a file or in the environment,
#   a key in a PKCS#11 token (SoftHSM standing in for a hardware token or HSM) with the PIN in a
#   file or in the environment, the certificate in the token as well; a wrong PIN fails and leaves
#   the file as it was. No password or PIN ever appears among osslsigncode's arguments;
# - a copy with one byte changed fails verification; an untimestamped signature does not verify
#   once the certificate has expired.
#   win_signing.sh SIGN_CMAKE MAKENSIS INSTALLER_NSI WINDOW_EXE CAPACITY_EXE MSI UNINSTALL_EXE
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
sign=$1
makensis=$2
nsi=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
softhsm=/usr/lib/softhsm/libsofthsm2.so

echo "== without a certificate"
cp "$1" "$work/unsigned.exe"
said=$(env -u K306_SIGN_CERT -u K306_SIGN_KEY cmake -DFILES="$work/unsigned.exe" -P "$sign")
grep -q "unsigned.exe: unsigned" <<<"$said" || fail "the step did not say unsigned: $said"
cmp -s "$1" "$work/unsigned.exe" || fail "the step changed a file it did not sign"

echo "== a throwaway authority, its code-signing and its timestamping certificates"
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=calcul K306 test authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  2>/dev/null
# issue NAME SUBJECT EXTENDED_USAGE: a key and a certificate the authority issued, valid 2 days.
issue() {
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' \
    "$3" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out "$1.pem" \
    -days 2 -extfile "$1.ext" 2>/dev/null
}
issue signer "/CN=Atelier Ohmique test signer" codeSigning
issue tsa "/CN=calcul K306 test timestamps" critical,timeStamping
# A day when the code-signing certificate has expired: a timestamped signature still verifies.
expired=$(($(date +%s) + 10 * 86400))

echo "== a local timestamp authority"
cat >tsa.cnf <<EOF
[ tsa ]
default_tsa = authority
[ authority ]
serial = $work/tsa.serial
crypto_device = builtin
signer_cert = $work/tsa.pem
certs = $work/ca.pem
signer_key = $work/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
echo 01 >tsa.serial
/usr/bin/python3 "$here/timestamp_server.py" tsa.cnf tsa.port tsa.count &
server=$!
for _ in $(seq 1 50); do [ -s tsa.port ] && break; sleep 0.1; done
[ -s tsa.port ] || { echo "FAIL: the timestamp authority did not start"; exit 1; }
timestamps="http://127.0.0.1:$(cat tsa.port)/"

# Every osslsigncode run records its arguments, so that the test can look for a secret in them.
mkdir shim
cat >shim/osslsigncode <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/arguments"
exec $(command -v osslsigncode) "\$@"
EOF
chmod +x shim/osslsigncode
export PATH="$work/shim:$PATH"

verify() { osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem "${@:2}" -in "$1" >"$1.verify" 2>&1; }
verified() {
  if verify "$@"; then
    echo "$1: signature verified"
  else
    fail "$1 does not verify: $(grep -iE 'fail|error' "$1.verify" | head -n 3)"
  fi
}
timestamped() {
  grep -q "Timestamp Server Signature verification: ok" "$1.verify" ||
    fail "$1 carries no valid timestamp"
  verify "$1" -time "$expired" || fail "$1 does not verify once the certificate has expired"
}

echo "== signing with PEM files, timestamped"
export K306_SIGN_CERT="$work/signer.pem" K306_SIGN_KEY="$work/signer.key"
export K306_SIGN_TIMESTAMP_URL=$timestamps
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
unset K306_SIGN_TIMESTAMP_URL

echo "== verifying against the authority"
for file in calcul-k306.exe k306-capacity.exe uninstall.exe calcul-k306.msi calcul-k306-setup.exe \
  uninstall-core.exe; do
  verified "$file"
  timestamped "$file"
done
[ "$(cat tsa.count 2>/dev/null || echo 0)" -ge 6 ] ||
  fail "the timestamp authority answered $(cat tsa.count 2>/dev/null || echo 0) queries, not 6"

echo "== the ways to reach the key"
secret=k306-Test-Pin-7c41
openssl pkcs8 -topk8 -in signer.key -out signer-locked.key -passout file:<(printf %s "$secret")
printf '%s\n' "$secret" >secret.txt
printf 'wrong\n' >wrong.txt
export SOFTHSM2_CONF="$work/softhsm2.conf"
mkdir tokens
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' \
  "$work/tokens" >"$SOFTHSM2_CONF"
# p11tool reads the PINs from the environment, never from its arguments.
GNUTLS_SO_PIN=$secret-so p11tool --provider "$softhsm" --initialize --label k306 \
  "pkcs11:model=SoftHSM%20v2" </dev/null >/dev/null
GNUTLS_SO_PIN=$secret-so GNUTLS_PIN=$secret p11tool --provider "$softhsm" --initialize-pin \
  "pkcs11:token=k306" </dev/null >/dev/null
GNUTLS_PIN=$secret p11tool --provider "$softhsm" --login --write --load-privkey signer.key \
  --label signer --id 01 "pkcs11:token=k306" </dev/null >/dev/null
GNUTLS_PIN=$secret p11tool --provider "$softhsm" --login --write --load-certificate signer.pem \
  --label signer --id 01 "pkcs11:token=k306" </dev/null >/dev/null
key_uri="pkcs11:token=k306;object=signer;type=private"
cert_uri="pkcs11:token=k306;object=signer;type=cert"
unset K306_SIGN_CERT K306_SIGN_KEY K306_SIGN_PASS K306_SIGN_PASS_FILE K306_SIGN_PKCS11_MODULE
# name | outcome | certificate | key | module | password file | password | timestamps
cases=(
  "pem-plain|signed|signer.pem|signer.key||||"
  "pem-password-file|signed|signer.pem|signer-locked.key||secret.txt||"
  "pem-password-environment|signed|signer.pem|signer-locked.key|||$secret|"
  "token-pin-file|signed|signer.pem|$key_uri|$softhsm|secret.txt||"
  "token-pin-environment|timestamped|signer.pem|$key_uri|$softhsm||$secret|$timestamps"
  "token-certificate|signed|$cert_uri|$key_uri|$softhsm|secret.txt||"
  "token-wrong-pin|refused|signer.pem|$key_uri|$softhsm|wrong.txt||"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name outcome cert key module pass_file pass urls <<<"$row"
  file=$name.exe
  cp "$1" "$file"
  : >arguments
  status=0
  # Exported in a subshell: a password given to env would be on env's own command line.
  (
    export K306_SIGN_CERT=$cert K306_SIGN_KEY=$key
    [ -z "$module" ] || export K306_SIGN_PKCS11_MODULE=$module
    [ -z "$pass_file" ] || export K306_SIGN_PASS_FILE=$work/$pass_file
    [ -z "$pass" ] || export K306_SIGN_PASS=$pass
    [ -z "$urls" ] || export K306_SIGN_TIMESTAMP_URL=$urls
    exec cmake -DFILES="$work/$file" -P "$sign"
  ) >"$name.log" 2>&1 || status=$?
  if grep -Fq -- "$secret" arguments; then fail "$name: the password was on osslsigncode's command line"; fi
  [ -s arguments ] || fail "$name: osslsigncode did not run"
  case $outcome in
    refused)
      [ $status -ne 0 ] || fail "$name: signing succeeded"
      cmp -s "$1" "$file" || fail "$name: the file changed although signing failed"
      [ ! -e "$file.signed" ] || fail "$name: a half-signed file is left behind"
      echo "$name: refused, the file as it was"
      ;;
    *)
      [ $status -eq 0 ] || { fail "$name: signing failed: $(tail -n 5 "$name.log")"; continue; }
      verified "$file"
      if [ "$outcome" = timestamped ]; then
        timestamped "$file"
      elif verify "$file" -time "$expired"; then
        fail "$file: an untimestamped signature verifies after the certificate has expired"
      fi
      ;;
  esac
done

echo "== a changed byte"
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
