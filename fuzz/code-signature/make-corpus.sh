#!/usr/bin/env bash
# Makes the signed running executable of the signature fuzz target and the seeds of its
# corpus with the openssl command, under a throw-away root whose keys are not kept. Each seed is
# a signature and trailer to follow the candidate's content; none is the publisher's signature
# over that content, so the check must refuse every input. Run again only to renew them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
corpus="$here/../corpus/code-signature"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

ca=(-addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign")
leaf() { # name root subject usage
  openssl req -x509 -CA "$2.pem" -CAkey "$2.key" -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
    -days 36500 -subj "$3" -addext "basicConstraints=critical,CA:FALSE" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=$4" \
    -keyout "$1.key" -out "$1.pem" 2>/dev/null
}
for root in root foreign; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 36500 \
    -subj "/CN=Fuzz Release CA" "${ca[@]}" -keyout "$root.key" -out "$root.pem" 2>/dev/null
done
leaf publisher root "/O=Quorvex/CN=Quorvex Software" codeSigning
leaf other root "/O=Someone Else/CN=Someone Else" codeSigning
leaf server root "/O=Quorvex/CN=Quorvex Software" serverAuth
leaf impostor foreign "/O=Quorvex/CN=Quorvex Software" codeSigning

# The DER signature of file $2 by $1, followed by the trailer.
signature() {
  openssl cms -sign -binary -in "$2" -signer "$1.pem" -inkey "$1.key" -certfile "$3.pem" \
    -outform DER -out sig.der
  cat sig.der
  python3 -c 'import os,struct,sys; sys.stdout.buffer.write(struct.pack("<I", os.path.getsize("sig.der")) + b"TVSIGN01")'
}

printf 'Tarnvale, the running program\n' > running
printf 'Tarnvale, downloaded\n' > candidate   # the content the fuzz target puts before each input
printf 'Tarnvale, another download\n' > other-content
{ cat running; signature publisher running root; } > "$here/running.signed"

mkdir -p "$corpus"
signature other candidate root > "$corpus/other-publisher"
signature publisher other-content root > "$corpus/other-content"
signature server candidate root > "$corpus/not-for-code"
signature impostor candidate foreign > "$corpus/other-root"
printf '\0\0\0\0TVSIGN01' > "$corpus/empty-signature"
