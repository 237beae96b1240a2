#!/usr/bin/env python3
"""people_gedcom.py PEOPLE.csv OUT.ged: the people of a CSV export (tessaline --export)
as a minimal GEDCOM file: one INDI per person with NAME, BIRT DATE and DEAT DATE.

Only people with an occupation are written: the generated data set's saved
selection leaves out the others, so the file holds the people the chart draws.
Years up to 0 are written as years B.C.; an approximate year gets ABT."""
import csv
import sys


def gedcom_date(year, qualifier):
    year = int(year)
    # No year 0 in GEDCOM: a stored 0 is taken as 1 B.C. like any year up to 0.
    text = f"{1 - year if year == 0 else -year} B.C." if year <= 0 else str(year)
    return ("ABT " if qualifier == "approx" else "") + text


def gedcom_name(name):
    # The last word as the surname, so that "Given Surname" reads as typed.
    name = " ".join(name.split())
    given, _, surname = name.rpartition(" ")
    return f"{given} /{surname}/" if given else f"/{surname}/"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: people_gedcom.py PEOPLE.csv OUT.ged")
    written = 0
    with open(sys.argv[1], encoding="utf-8", newline="") as source, \
            open(sys.argv[2], "w", encoding="utf-8", newline="\r\n") as out:
        out.write("0 HEAD\n1 SOUR TESSALINE_BENCH\n1 GEDC\n2 VERS 5.5.1\n"
                  "2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n")
        for person in csv.DictReader(source):
            if person["occupation_no"] == "0":
                continue
            written += 1
            out.write(f"0 @I{written}@ INDI\n"
                      f"1 NAME {gedcom_name(person['name'])}\n"
                      f"1 BIRT\n2 DATE {gedcom_date(person['year1'], person['qualifier1'])}\n"
                      f"1 DEAT\n2 DATE {gedcom_date(person['year2'], person['qualifier2'])}\n")
        out.write("0 TRLR\n")
    print(written)


if __name__ == "__main__":
    main()
