-- Vintage ratings out of 20: a group of ten rows a year, the year row
-- ("Tonnelix") then the nine regions in their fixed order
-- BR, BBL, BoR, BB, BoB, Champ, Loire, Rhone, Alsace; years ascending.
-- An empty rating: no vintage declared or not rated.

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1990');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '19');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1991');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '12');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1992');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '10');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '13');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1993');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '9');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1994');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1995');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1996');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1997');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1998');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '1999');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2000');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2001');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '20');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2002');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2003');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2004');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2005');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2006');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '13');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2007');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '17');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2008');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '17');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2009');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2010');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '18');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2011');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2012');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '11');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2013');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2014');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2015');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '18');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2016');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2017');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '17');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2018');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2019');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '19');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '17');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2020');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '17');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2021');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '15');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2022');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '18');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '17');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2023');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '16');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '16');

INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2024');
INSERT INTO ANNEES (Type, Cote) VALUES ('BR', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BBL', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoR', '13');
INSERT INTO ANNEES (Type, Cote) VALUES ('BB', '15');
INSERT INTO ANNEES (Type, Cote) VALUES ('BoB', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Champ', '');
INSERT INTO ANNEES (Type, Cote) VALUES ('Loire', '12');
INSERT INTO ANNEES (Type, Cote) VALUES ('Rhone', '14');
INSERT INTO ANNEES (Type, Cote) VALUES ('Alsace', '14');
