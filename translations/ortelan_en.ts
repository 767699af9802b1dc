<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TMainWindow</name>
    <message>
        <source>Ortelan - Поиск масштабных моделей - версия %1</source>
        <translation>Ortelan - Scale model search - version %1</translation>
    </message>
    <message>
        <source>Поиск по строке:</source>
        <translation>Search for:</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Прервать поиск</source>
        <translation>Stop the search</translation>
    </message>
    <message>
        <source>Искать на сайтах:</source>
        <translation>Search the shops:</translation>
    </message>
    <message>
        <source>Интернет-магазин</source>
        <translation>Online shop</translation>
    </message>
    <message>
        <source>&lt;Нет данных для отображения&gt;</source>
        <translation>&lt;No data to display&gt;</translation>
    </message>
    <message>
        <source>%v из %m</source>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Ошибка поиска: %1</source>
        <translation>Search failed: %1</translation>
    </message>
    <message>
        <source>Найдено предложений в последнем поиске</source>
        <translation>Offers found in the last search</translation>
    </message>
    <message>
        <source>Ни одного предложения. Если магазин обычно их находит, его страницы могли измениться</source>
        <translation>No offers. If the shop usually finds some, its pages may have changed</translation>
    </message>
</context>
<context>
    <name>TResultsGrid</name>
    <message>
        <source>(Все)</source>
        <translation>(All)</translation>
    </message>
    <message>
        <source>(Пустые)</source>
        <translation>(Blanks)</translation>
    </message>
    <message>
        <source>Сбросить фильтр</source>
        <translation>Clear the filter</translation>
    </message>
    <message>
        <source>Открыть предложение</source>
        <translation>Open the offer</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Сохранить предложения</source>
        <translation>Save the offers</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл «%1»: %2</source>
        <translation>Could not save the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>TResultsModel</name>
    <message>
        <source>Артикул</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Цена</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Производитель</source>
        <translation>Producer</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Магазин</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source> и </source>
        <translation> and </translation>
    </message>
</context>
<context>
    <name>TRowExport</name>
    <message>
        <source>Валюта</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Ссылка на предложение</source>
        <translation>Offer link</translation>
    </message>
    <message>
        <source>Сайт магазина</source>
        <translation>Shop site</translation>
    </message>
</context>
<context>
    <name>TStatusBarView</name>
    <message>
        <source>Поиск моделей по строке &apos;%s&apos;...</source>
        <translation>Searching for models matching &apos;%s&apos;...</translation>
    </message>
    <message>
        <source>Поиск продолжается... Найдено моделей на %s: %d</source>
        <translation>Search continues... Models found on %s: %d</translation>
    </message>
    <message>
        <source>%s. Всего найдено моделей: %d</source>
        <translation>%s. Models found in all: %d</translation>
    </message>
    <message>
        <source>Поиск прерван</source>
        <translation>Search cancelled</translation>
    </message>
    <message>
        <source>Поиск завершён</source>
        <translation>Search finished</translation>
    </message>
    <message>
        <source>; ошибки: </source>
        <translation>; errors: </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>; загружены только первые %d страниц: </source>
        <translation>; only the first %d pages were loaded: </translation>
    </message>
</context>
</TS>
