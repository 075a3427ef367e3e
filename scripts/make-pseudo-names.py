#!/usr/bin/env python3
"""Writes the leaderboard's pool of made-up player names (assets/Configs/Leaderboard/PseudoPool.json).

Every name is put together here from small word lists of our own in several languages: a friendly word
and a cuddly thing ("SunnyOtter", "PetitNuage"), a word and a number ("Luna_77"), a doubled syllable
("Momo", "Tutu"), a playful title ("CaptainWaffle"). The draw is seeded, so running the script again
gives the same pool; change SEED or the lists to get another. Names stay between 3 and 16 characters
(the settings accept at most 16 for the player's own), and every one is unique.

    scripts/make-pseudo-names.py
"""
import json
import os
import random

SEED = 20261224
COUNT = 420
MIN_LENGTH, MAX_LENGTH = 3, 16
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Configs", "Leaderboard", "PseudoPool.json")

# Friendly words, by language, each with cuddly things to pair with.
WORDS = {
    "en": (["Sunny", "Fuzzy", "Happy", "Bouncy", "Sleepy", "Jolly", "Tiny", "Lucky", "Cozy", "Sparkly", "Wiggly",
            "Giggly", "Mellow", "Snappy", "Dizzy", "Zippy", "Plucky", "Comfy", "Frosty", "Peachy"],
           ["Otter", "Panda", "Muffin", "Pickle", "Waffle", "Noodle", "Bunny", "Pebble", "Sprout", "Mochi", "Biscuit",
            "Pudding", "Button", "Cupcake", "Dumpling", "Koala", "Turnip", "Bean", "Marble", "Teacup"]),
    "es": (["Feliz", "Dulce", "Loco", "Chispa", "Rápido", "Suave", "Valiente", "Pequeño", "Alegre", "Risueño"],
           ["Gato", "Churro", "Pollito", "Nube", "Osito", "Limón", "Tortuga", "Coco", "Piña", "Búho"]),
    "fr": (["Petit", "Joli", "Doux", "Rigolo", "Zélé", "Câlin", "Malin", "Fou", "Gentil", "Rêveur"],
           ["Nuage", "Chaton", "Crêpe", "Lapin", "Biscotte", "Pomme", "Hibou", "Bonbon", "Flocon", "Écureuil"]),
    "de": (["Flink", "Lustig", "Klein", "Munter", "Fröhlich", "Kuschel", "Wuschel", "Schnell", "Brav", "Süß"],
           ["Igel", "Bär", "Keks", "Spatz", "Maus", "Brezel", "Hase", "Knopf", "Wolke", "Dachs"]),
    "it": (["Allegro", "Dolce", "Piccolo", "Furbo", "Buffo", "Gentile", "Veloce", "Felice"],
           ["Gelato", "Biscotto", "Pulcino", "Orsetto", "Nuvola", "Fragola", "Riccio", "Topolino"]),
    "pt": (["Feliz", "Fofo", "Esperto", "Bacana", "Alegre", "Maroto"],
           ["Pão", "Gatinho", "Caju", "Sapinho", "Pinguim", "Pipoca"]),
    "nl": (["Vrolijk", "Klein", "Snel", "Lief"], ["Stroopwafel", "Kikker", "Muis", "Tulp"]),
    "sv": (["Glad", "Liten", "Mysig", "Snäll"], ["Älg", "Bulle", "Räv", "Kanel"]),
    "pl": (["Wesoły", "Mały", "Szybki", "Miły"], ["Miś", "Pierożek", "Jeżyk", "Kotek"]),
    "tr": (["Neşeli", "Minik", "Tatlı", "Hızlı"], ["Kedi", "Simit", "Ayıcık", "Lokum"]),
    "ja": (["Genki", "Kawaii", "Sugoi", "Yuru"], ["Neko", "Usagi", "Tanuki", "Onigiri", "Kuma", "Dango"]),
    "ru": (["Весёлый", "Малыш", "Быстрый"], ["Ёжик", "Котик", "Пряник"]),
    "el": (["Χαρούμενος", "Μικρός"], ["Γατάκι", "Σύννεφο"]),
}

# Languages not written in Latin letters: their words pair only among themselves.
OWN_SCRIPT = {"ru", "el"}

# Soft first names and syllables for the shorter forms.
SYLLABLES = ["mo", "lu", "ki", "pi", "nu", "ta", "bo", "zu", "ri", "fe", "la", "ko", "mi", "ne", "po", "su", "ya", "do"]
TITLES = ["Captain", "Sir", "Lady", "Doctor", "Professor", "Mister", "Queen", "King", "Agent", "Chef", "Señor", "Madame",
          "Herr", "Signor"]
JOINERS = ["", "", "", "_", ".", "-"]


def fits(name):
    return MIN_LENGTH <= len(name) <= MAX_LENGTH


def word_pair(rng):
    # Mostly one language, now and then two: a mixed board.
    first_language = rng.choice(list(WORDS))
    second_language = first_language if rng.random() < 0.7 else rng.choice(list(WORDS))
    if first_language in OWN_SCRIPT or second_language in OWN_SCRIPT:
        second_language = first_language  # a name keeps to one alphabet
    return rng.choice(WORDS[first_language][0]) + rng.choice(JOINERS) + rng.choice(WORDS[second_language][1])


def word_number(rng):
    language = rng.choice(list(WORDS))
    word = rng.choice(WORDS[language][rng.randrange(2)])
    number = rng.choice([rng.randrange(1, 10), rng.randrange(10, 100), rng.randrange(1990, 2016)])
    return word + rng.choice(["", "_", ""]) + str(number)


def doubled(rng):
    syllable = rng.choice(SYLLABLES)
    tail = rng.choice(["", "", rng.choice(SYLLABLES), str(rng.randrange(2, 99))])
    return (syllable + syllable).capitalize() + tail


def titled(rng):
    language = rng.choice([name for name in WORDS if name not in OWN_SCRIPT])
    return rng.choice(TITLES) + rng.choice(WORDS[language][1])


def lower_case(rng):
    return word_pair(rng).lower()


FORMS = [(word_pair, 5), (word_number, 3), (doubled, 2), (titled, 2), (lower_case, 1)]


def make_pool():
    rng = random.Random(SEED)
    forms = [form for form, weight in FORMS for _ in range(weight)]
    names, seen = [], set()
    while len(names) < COUNT:
        name = rng.choice(forms)(rng)
        if fits(name) and name.lower() not in seen:
            seen.add(name.lower())
            names.append(name)
    return names


if __name__ == "__main__":
    names = make_pool()
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('{\n  "type": "PseudoPool",\n  "_strings": [\n')
        f.write(",\n".join("    " + json.dumps(name, ensure_ascii=False) for name in names))
        f.write("\n  ]\n}\n")
    print("wrote", len(names), "names to", os.path.normpath(OUT))
