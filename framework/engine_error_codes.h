// The error codes of engine reports (ITranslationError::LogError): one
// vocabulary for every engine and program. The numbers travel between
// processes and are stored nowhere else, so they never change.
#pragma once

#include "platform/win32/types.h"

enum class EngineErrorCode : LONG {
    DictionaryNotFound = 1,
    CannotOpenDictionary = 2,
    CannotOpenDictionaryForWrite = 3,
    DictionaryFormatTooOld = 4,
    DictionaryFormatTooNew = 5,
    CorruptDictionary = 6,
    UserCanceled = 7,
    NoReadLock = 9,
    NoWriteLock = 10,
    NoSystemDictionary = 11,
    TooManySystemDictionaries = 12,
    UnknownHResult = 13,
    OutOfMemory = 15,
    LearningDisabled = 16,
    LearningDirectoryUnavailable = 17,
    DuplicateTechnicalDictionary = 18,
    HtmlAlternativesUnsupported = 19,
    SgmlAlternativesUnsupported = 20,
    RequiredSystemDictionaryMissing = 21,
    RequiredLibraryMissing = 22,
    InternalEngineError = 23,
    LearningDirectoryNotFullPath = 26,
    MarkupSchemeNotFound = 27,
    MarkupSchemeInputIgnored = 28,
    MarkupSchemeUnreadable = 29,
    MarkupSchemeAttributeIgnored = 30,
    AtomicEmptyAttributeIgnored = 31,
    PreferencesUseNewerDictionary = 32,
    MissingCodePage = 33,
    TooManyUserDictionaries = 34,
    EngineInitializationFailed = 35,
    // A warning: arg1 counts the characters that became "?" on the way to code page 932.
    CharactersNotInCodePage = 36,

    // Validation of a user-dictionary entry; arg1 describes the faulty field.
    AdjectiveNeedsPreposition = 101,
    ParticleDiffersFromBaseForm = 102,
    VerbNeedsParticle = 103,
    TooManySemanticAtoms = 104,
    InvalidCharacters = 105,
    SourceInflectionWordTooLong = 106,
    TooManySourceInflectionWords = 107,
    NoSourceInflection = 108,
    EmptyTranslation = 109,
    StringTooLong = 110,
    BadTranslationEnding = 111,
    ValueOutOfRange = 112,
    PostpositionRequired = 113,
    InvalidPostposition = 114,
    UnexpectedPostposition = 115,
    VerbSubtypeOnNonVerb = 116,
    PrepositionSubtypeOnNonPreposition = 117,
    AdjectiveSubtypeOnNonAdjective = 118,
    InflectionNotValid = 119,
    SemanticsNotExpected = 120,
    InvalidSemanticString = 121,
    InflectedTranslationNotExpected = 122,
    InvalidInflectedTranslation = 123,
    InvalidVerbSubtype = 124,
    GenderRequired = 125,
    SingleByteCharacters = 126,
    DoubleByteCharacters = 127,
    MissingRequiredField = 128,
    WrongFieldEnding = 129,
    PostpositionSupplied = 151,
    EntryAlreadyExists = 152,
    EntrySaveFailed = 153,
    POSNotInUserDictionaries = 154,
    // A validation error that carries its own message.
    SelfDescribingValidationError = 199,

    // Anything the engine did not expect.
    UnknownEngineError = 9999,
};

// The number a report carries.
constexpr LONG ErrorCodeNumber(EngineErrorCode code) { return static_cast<LONG>(code); }
