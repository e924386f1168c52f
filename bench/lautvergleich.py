#!/usr/bin/env python3
"""Scores phone decodings of spoken words against the words' phonemes.

    lautvergleich.py SPRACHE WORTLISTE NAME=HYP [NAME=HYP ...]

Each HYP is pocketsphinx_batch's output for the list's recordings 1, 2, …
decoded as free phone sequences with the US English acoustic model. The
reference for each word is espeak-ng's phoneme transcription in SPRACHE
(IPA), mapped to the nearest US English phones. Prints one Markdown row
per NAME: the phone error rate (edits / reference phones), the broad
class error rate (vowel, stop, affricate, fricative, nasal, liquid,
glide), lower is closer to the word, and, against the last NAME, on how
many words its class sequence came closer and on how many farther.
"""
import subprocess
import sys

# IPA (stress and length marks removed) to US English phones.
IPA = {
    "a": ["AA"], "ɑ": ["AA"], "ɑ̃": ["AA"], "ã": ["AA"], "æ": ["AE"],
    "ə": ["AH"], "ɜ": ["AH"], "ʌ": ["AH"], "ɐ": ["AH"],
    "ɛ": ["EH"], "ɛ̃": ["EH"], "e": ["EY"], "eɪ": ["EY"],
    "i": ["IY"], "ɪ": ["IH"], "y": ["UW"], "ʏ": ["UH"],
    "ø": ["ER"], "œ": ["ER"], "œ̃": ["ER"], "ɚ": ["ER"],
    "o": ["OW"], "oʊ": ["OW"], "əʊ": ["OW"], "ɔ": ["AO"], "ɔ̃": ["AO"],
    "ɒ": ["AO"], "u": ["UW"], "ʊ": ["UH"],
    "aʊ": ["AW"], "aɪ": ["AY"], "ɔʏ": ["OY"], "ɔɪ": ["OY"], "ɔø": ["OY"],
    "aɪə": ["AY", "ER"], "eə": ["EH", "R"], "əl": ["AH", "L"],
    "p": ["P"], "b": ["B"], "t": ["T"], "d": ["D"], "k": ["K"],
    "ɡ": ["G"], "g": ["G"], "β": ["B"], "ɣ": ["G"],
    "f": ["F"], "v": ["V"], "s": ["S"], "z": ["Z"], "ʃ": ["SH"],
    "ʒ": ["ZH"], "θ": ["TH"], "ð": ["DH"], "h": ["HH"], "x": ["HH"],
    "ç": ["HH"], "χ": ["HH"],
    "ʁ": ["R"], "r": ["R"], "ɾ": ["R"], "ɹ": ["R"], "ɹ̩": ["ER"],
    "m": ["M"], "n": ["N"], "ŋ": ["NG"], "ɲ": ["N", "Y"],
    "l": ["L"], "ʎ": ["L", "Y"], "j": ["Y"], "w": ["W"], "ɥ": ["W"],
    "tʃ": ["CH"], "dʒ": ["JH"], "ts": ["T", "S"], "dz": ["D", "Z"],
    "pf": ["P", "F"],
}
KLASSE = {}
for laut in "AA AE AH AO AW AY EH ER EY IH IY OW OY UH UW".split():
    KLASSE[laut] = "V"
for laut, klasse in (("P B T D K G", "S"), ("CH JH", "A"),
                     ("F V TH DH S Z SH ZH HH", "F"), ("M N NG", "N"),
                     ("L R", "L"), ("W Y", "G")):
    for l in laut.split():
        KLASSE[l] = klasse


def referenz(sprache, wort):
    ipa = subprocess.run(
        ["espeak-ng", "-q", "--ipa", "--sep= ", "-v", sprache, wort],
        capture_output=True, text=True, check=True).stdout
    laute = []
    for teil in ipa.split():
        if teil.startswith("(") and teil.endswith(")"):
            continue  # a switch of language, "(en)"
        teil = "".join(c for c in teil if c not in "ˈˌːˑ‿")
        if teil in ("ʔ", ""):
            continue
        if teil not in IPA:
            raise SystemExit(f"{sprache} {wort}: unbekannter Laut {teil!r}")
        laute += IPA[teil]
    return laute


def abstand(a, b):
    zeile = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        vorher, zeile[0] = zeile[0], i
        for j, y in enumerate(b, 1):
            vorher, zeile[j] = zeile[j], min(
                zeile[j] + 1, zeile[j - 1] + 1, vorher + (x != y))
    return zeile[len(b)]


def hypothesen(pfad):
    ergebnis = {}
    with open(pfad, encoding="utf-8") as datei:
        for zeile in datei:
            teile, _, rest = zeile.rpartition("(")
            nummer = int(rest.split()[0])
            ergebnis[nummer] = [l for l in teile.split() if l in KLASSE]
    return ergebnis


def main():
    sprache, liste = sys.argv[1], sys.argv[2]
    with open(liste, encoding="utf-8") as datei:
        woerter = [w.strip() for w in datei if w.strip()]
    refs = [referenz(sprache, w) for w in woerter]
    laenge = sum(len(r) for r in refs)
    stimmen = []
    for angabe in sys.argv[3:]:
        name, pfad = angabe.split("=", 1)
        hyp = hypothesen(pfad)
        laut, klasse = [], []
        for i, ref in enumerate(refs, 1):
            h = hyp.get(i, [])
            laut.append(abstand(ref, h))
            klasse.append(abstand([KLASSE[x] for x in ref],
                                  [KLASSE[x] for x in h]))
        stimmen.append((name, laut, klasse))
    bezug = stimmen[-1][2]
    for name, laut, klasse in stimmen:
        naeher = sum(a < b for a, b in zip(klasse, bezug))
        ferner = sum(a > b for a, b in zip(klasse, bezug))
        vergleich = "" if klasse is bezug else f"{naeher} / {ferner}"
        print(f"| {sprache} | {name} | {len(woerter)} | "
              f"{100 * sum(laut) / laenge:.1f} % | "
              f"{100 * sum(klasse) / laenge:.1f} % | {vergleich} |")


main()
